/*
 * Rewrites the text of a query into the SQL that SQLite understands. tokenize cuts the text into
 * tokens, so that words inside literals, bracketed names and comments are left alone;
 * translateTokens then copies the tokens out, replacing those that differ. IIf needs its arguments
 * separated first, so translateIIf and translateTokens call each other, which also handles nested
 * calls. An unclosed quote or bracket and a wrong number of IIf arguments end in DbError.
 */
#include "data/SqlDialect.h"

#include "data/DbError.h"

#include <QList>

namespace zorv::data {

namespace {

// Words and symbols are the kinds that translation looks at; a token of another kind is copied as
// it stands. Space also covers comments.
enum class Kind { Word, Literal, Bracketed, Number, Space, Symbol };

// The text is ready for output: a literal already has its single quotes, and a bracketed name
// keeps its brackets.
struct Token
{
    Kind kind;
    QString text;
};

bool isWordStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_');
}

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

// Reads a quoted run starting at `i` (the quote itself); a doubled quote inside stands for one quote.
QString readQuoted(const QString& sql, qsizetype& i, QChar quote)
{
    // On return the index stands after the closing quote. The source 'it''s' gives the content
    // it's, and a text that ends before the closing quote throws.
    QString content;
    ++i;
    while (i < sql.size()) {
        if (sql[i] == quote) {
            if (i + 1 < sql.size() && sql[i + 1] == quote) {
                content += quote;
                i += 2;
                continue;
            }
            ++i;
            return content;
        }
        content += sql[i++];
    }
    throw DbError(QStringLiteral("незакрытая кавычка в тексте запроса"));
}

QList<Token> tokenize(const QString& sql)
{
    QList<Token> tokens;
    qsizetype i = 0;
    while (i < sql.size()) {
        const QChar c = sql[i];
        if (c.isSpace()) {
            const qsizetype start = i;
            while (i < sql.size() && sql[i].isSpace())
                ++i;
            tokens.append({Kind::Space, sql.mid(start, i - start)});
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            const QString content = readQuoted(sql, i, c);
            QString escaped = content;
            // Both quote styles leave as a single-quoted literal, since SQLite reads double quotes
            // as a name first. Quotes inside are doubled again: "O'Neil" becomes 'O''Neil'.
            escaped.replace(QLatin1Char('\''), QStringLiteral("''"));
            tokens.append({Kind::Literal, QLatin1Char('\'') + escaped + QLatin1Char('\'')});
        } else if (c == QLatin1Char('[')) {
            // Taken whole up to the bracket, so a column named [True] is not turned into 1.
            const qsizetype end = sql.indexOf(QLatin1Char(']'), i);
            if (end < 0)
                throw DbError(QStringLiteral("незакрытая скобка [ в тексте запроса"));
            tokens.append({Kind::Bracketed, sql.mid(i, end - i + 1)});
            i = end + 1;
        } else if (c == QLatin1Char('-') && i + 1 < sql.size() && sql[i + 1] == QLatin1Char('-')) {
            // The comment ends before its line break, which becomes part of the next space token
            // and so still separates the comment from the code after it.
            const qsizetype end = sql.indexOf(QLatin1Char('\n'), i);
            const qsizetype stop = end < 0 ? sql.size() : end;
            tokens.append({Kind::Space, sql.mid(i, stop - i)});
            i = stop;
        } else if (isWordStart(c)) {
            const qsizetype start = i;
            while (i < sql.size() && isWordChar(sql[i]))
                ++i;
            tokens.append({Kind::Word, sql.mid(start, i - start)});
        } else if (c.isDigit()) {
            // Letters are taken along, so that the tail of 1e5 or 0x1F is not read as a word of
            // its own.
            const qsizetype start = i;
            while (i < sql.size() && (sql[i].isLetterOrNumber() || sql[i] == QLatin1Char('.')))
                ++i;
            tokens.append({Kind::Number, sql.mid(start, i - start)});
        } else {
            // Operators of two characters become two symbols and come together again in the
            // output, because nothing is inserted between tokens.
            tokens.append({Kind::Symbol, QString(c)});
            ++i;
        }
    }
    return tokens;
}

bool isWord(const Token& token, const char* word)
{
    return token.kind == Kind::Word && token.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

bool isSymbol(const Token& token, char symbol)
{
    return token.kind == Kind::Symbol && token.text == QLatin1Char(symbol);
}

// Returns the list's size when only spaces and comments remain, so the caller has to compare the
// result with its own end before using it.
qsizetype nextSignificant(const QList<Token>& tokens, qsizetype from)
{
    while (from < tokens.size() && tokens[from].kind == Kind::Space)
        ++from;
    return from;
}

// Declared ahead because translateIIf translates its arguments with it.
QString translateTokens(const QList<Token>& tokens, qsizetype begin, qsizetype end);

// Translates IIf( ... ) whose opening parenthesis is at `open`; returns the CASE expression and moves
// `index` past the closing parenthesis.
QString translateIIf(const QList<Token>& tokens, qsizetype open, qsizetype& index)
{
    QList<qsizetype> commas;
    int depth = 0;
    qsizetype close = -1;
    // Only commas at depth 1 separate the arguments. In IIf(a, f(b, c), d) the comma between b and
    // c lies at depth 2 and is passed over, which leaves the two that are needed.
    for (qsizetype k = open; k < tokens.size(); ++k) {
        if (isSymbol(tokens[k], '('))
            ++depth;
        else if (isSymbol(tokens[k], ')')) {
            if (--depth == 0) {
                close = k;
                break;
            }
        } else if (depth == 1 && isSymbol(tokens[k], ','))
            commas.append(k);
    }
    // Also reached when the parenthesis is never closed.
    if (close < 0 || commas.size() != 2)
        throw DbError(QStringLiteral("IIf требует трёх аргументов"));
    index = close + 1;
    // IIf(a, 1, 0) becomes (CASE WHEN a THEN 1 ELSE 0 END). The outer parentheses keep the
    // expression a single operand wherever the call stood.
    return QStringLiteral("(CASE WHEN ") + translateTokens(tokens, open + 1, commas[0]).trimmed() +
           QStringLiteral(" THEN ") + translateTokens(tokens, commas[0] + 1, commas[1]).trimmed() +
           QStringLiteral(" ELSE ") + translateTokens(tokens, commas[1] + 1, close).trimmed() + QStringLiteral(" END)");
}

// Translates the tokens from begin up to but not including end. A branch that consumes several
// tokens sets the index itself and continues; the others handle one token and reach the increment
// at the bottom.
QString translateTokens(const QList<Token>& tokens, qsizetype begin, qsizetype end)
{
    QString out;
    qsizetype i = begin;
    while (i < end) {
        const Token& token = tokens[i];
        if (isWord(token, "DELETE")) {
            // SQLite has no DELETE * FROM, so the star is dropped: DELETE * FROM T becomes DELETE
            // FROM T. Spaces and comments between the three tokens go with it. If the star or FROM
            // is missing, the word is copied unchanged.
            const qsizetype star = nextSignificant(tokens, i + 1);
            if (star < end && isSymbol(tokens[star], '*')) {
                const qsizetype from = nextSignificant(tokens, star + 1);
                if (from < end && isWord(tokens[from], "FROM")) {
                    out += QStringLiteral("DELETE FROM");
                    i = from + 1;
                    continue;
                }
            }
            out += token.text;
        } else if (isWord(token, "TRUE")) {
            out += QLatin1Char('1');
        } else if (isWord(token, "FALSE")) {
            out += QLatin1Char('0');
        } else if (isWord(token, "IIF")) {
            // Without a parenthesis after it the word is an ordinary name and is copied.
            const qsizetype open = nextSignificant(tokens, i + 1);
            if (open < end && isSymbol(tokens[open], '(')) {
                // The index is passed by reference and comes back behind the closing parenthesis,
                // hence no increment here.
                out += translateIIf(tokens, open, i);
                continue;
            }
            out += token.text;
        } else if (isSymbol(token, '&')) {
            // The concatenation operator; an ampersand inside a literal is part of that token and
            // does not get here.
            out += QStringLiteral("||");
        } else {
            out += token.text;
        }
        ++i;
    }
    return out;
}

} // namespace

QString translateDesktopSql(const QString& sql)
{
    const QList<Token> tokens = tokenize(sql);
    return translateTokens(tokens, 0, tokens.size());
}

} // namespace zorv::data
