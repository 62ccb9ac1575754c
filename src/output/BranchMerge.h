#pragma once

#include "data/Connection.h"
#include "output/BranchDataFile.h"
#include "output/MergedRequisites.h"
#include "platform/MessageService.h"

#include <QList>
#include <QMap>
#include <QSet>
#include <QString>

#include <optional>

namespace zorv::output {

namespace messages {
// First and second lines are separated by LF CR, as the program has always stored these texts.
inline const QString BranchNotLoaded = QStringLiteral("Невозможно загрузить информацию филиала.");
inline const QString NoBranchesInDatabase =
    BranchNotLoaded + QStringLiteral("\n\rВ программе для головной образовательной организации филиалы отсутствуют.");
inline const QString UnknownBranch =
    BranchNotLoaded +
    QStringLiteral("\n\rВ программе для головной образовательной организации данный филиал отсутствует.");
// What the head organisation's clerk can do about a file that cannot be merged.
inline const QString AskForNewFile =
    QStringLiteral("Попросите филиал сформировать файл данных для головной организации заново и прислать его.");
inline const QString AskForThisYearsFile =
    QStringLiteral("Файл сформирован программой другого года или версии. Попросите филиал сформировать файл "
                   "данных заново в программе этого года и прислать его.");
} // namespace messages

// How much of the form an organisation's values fill: the sections holding a filled row, and the values
// other than 0.
struct FilledAmount
{
    QList<int> sections; // ascending
    qlonglong values = 0;

    bool operator==(const FilledAmount&) const = default;
};
FilledAmount fileAmount(const QList<FileDataRow>& rows, qlonglong organisationId);
FilledAmount storedAmount(data::Connection& db, qlonglong organisationId);
// "значений: 345, разделов: 12 из 13", or "значений нет": the sections counted as the overview counts them,
// those with data out of the required ones.
QString amountText(const FilledAmount& amount, const QSet<int>& requiredSections);
// The short names of the form's sections ("1.1") by section number.
QMap<int, QString> sectionShortNames(data::Connection& db);

// The organisation a file names, as far as the file could be read: its ID and name as the file writes them.
struct NamedBranch
{
    QString id;
    QString name;
};
// "ID 999000, «Муромский филиал»", or empty when the file named none.
QString branchIdentity(const NamedBranch& branch);

// What the chosen file holds, for the clerk to tell two versions of one branch's file apart.
struct FileDetails
{
    QString path;
    QString written; // the date the branch wrote in the file
    std::optional<qlonglong> id;
    QString name;
    FilledAmount amount;
};

// A branch stored in the head organisation's database: every organisation that is not its own parent.
struct StoredBranch
{
    qlonglong id = 0;
    QVariant parentId;
    QString name;
    QString inn;
    QString kpp;
};

QList<StoredBranch> readStoredBranches(data::Connection& db);

// Which of the head's branches a file's organisation is. A branch installation's own organisation always has
// the ID 999000, which no head's branch carries: such a file is matched by its ИНН and КПП together (empty
// codes never match), or else by name, and only a single candidate counts.
struct BranchMatch
{
    enum class By { Id, Codes, Name, Nothing };
    By by = By::Nothing;
    std::optional<qlonglong> branchId;
};

BranchMatch matchBranch(const QList<StoredBranch>& branches, const FileOrganisation& organisation);

// Writes the organisation branchId under headId with the requisites given (one value per organisationFields(),
// ID and PARENT_ID passed over), and the rows as its values of the form; an empty value is written as 0. The
// caller has removed the organisation's old row and holds the transaction.
void importBranch(data::Connection& db, const QVariantList& requisites, const QList<FileDataRow>& rows,
                  qlonglong branchId, qlonglong headId);

// The branch data merge of a head organisation, without windows: the state of the branch merge window and its
// commands. The caller shows the messages returned, asks the question and passes on the answer.
class BranchMerge
{
public:
    explicit BranchMerge(qlonglong headId);

    // The database's branches, read when the window opens and after each replacement.
    // The branch chosen stays chosen while it is among them.
    void setBranches(const QList<StoredBranch>& branches);
    const QList<StoredBranch>& branches() const { return m_branches; }

    // "Выбрать файл" once a file is chosen: reads it and looks its organisations up among the branches.
    // Returns the messages to show, in order. A refusal or an error (platform::Error) keeps the file loaded
    // before; a file read completely replaces it, the load command starting disabled again. A file that
    // cannot be read throws an error that says what is wrong with it, names the branch as far as the file
    // could be read, and says what to do.
    QList<platform::Message> loadFile(const QString& path, const QString& archivePassword);

    const BranchFile& file() const { return m_file; }
    // The current record of the file's organisations: the last one read, or the one the user selects.
    int currentOrganisation() const { return m_current; }
    void setCurrentOrganisation(int index);
    // How the current organisation of the file was matched with a branch of the database.
    const BranchMatch& match() const { return m_match; }
    // Whether the clerk chooses the branch to replace: a file was read whose ID is none of the branches.
    bool choiceNeeded() const;
    // The branch to replace: the one the file's ID names, else the one the clerk chose, at first the one
    // matched by codes or name. Only a stored branch can be chosen; false otherwise.
    std::optional<qlonglong> chosenBranch() const { return m_chosen; }
    bool chooseBranch(qlonglong branchId);
    // Whether the load command is enabled: there is a branch to replace.
    bool branchFound() const { return m_chosen.has_value(); }
    // The requisites the replacement writes, and those that differ from the chosen branch's in the database.
    MergedRequisites mergedRequisites(data::Connection& db) const;
    // The file read last and its current organisation; nothing before a file was read.
    std::optional<FileDetails> details() const;

    struct Question
    {
        platform::Message message;
        bool refused = false; // message is a refusal to show, not a question to ask
    };
    // "Загрузить данные филиала" up to the question: whether to replace the branch, worded by whether the
    // database has filled rows of it, saying how much the database holds of it and how much the file of
    // which date brings.
    Question replaceQuestion(data::Connection& db) const;
    // The replacement, once the user agreed: deletes the branch's organisation row with all its values and
    // imports the current organisation of the file in its place, all in one transaction, so that a failure
    // leaves the database as it was. Returns the message to show; the caller reads the branches again.
    platform::Message replace(data::Connection& db);

private:
    const StoredBranch* target() const;
    const FileOrganisation* current() const;
    void matchCurrent();

    qlonglong m_headId;
    QList<StoredBranch> m_branches;
    BranchFile m_file;
    QString m_path;
    int m_current = -1;
    BranchMatch m_match;
    std::optional<qlonglong> m_chosen;
};

} // namespace zorv::output
