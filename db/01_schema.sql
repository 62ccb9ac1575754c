-- Report database of form 447: template, dictionaries, organisations, values, control protocol.
-- Column kinds: integer, byte (0..255), double, text(n), memo, date, yes/no. CHECK constraints hold text
-- lengths and whole numbers, so that no writer (the program, zorvctl, a merged branch file) can store a
-- value that another installation reading the exchanged files could not take back.

-- The layout version of this file; the program opens only databases of the version it was built for.
PRAGMA user_version = 1;

CREATE TABLE T_FORMS (
    ID        INTEGER NOT NULL PRIMARY KEY,
    Selfname  TEXT
);

CREATE TABLE T_SECTION (
    ID_FORM     INTEGER NOT NULL,
    ID_SECTION  INTEGER NOT NULL,
    ID_TYPE     INTEGER,
    NAME_SHORT  TEXT,
    CAPTION     TEXT,
    OKEI        TEXT,
    InRep       INTEGER NOT NULL DEFAULT 0 CHECK (InRep IN (0, 1)),
    PRIMARY KEY (ID_FORM, ID_SECTION)
);

CREATE TABLE T_SECTION_Appendix (
    ID_FORM     INTEGER NOT NULL,
    ID_SECTION  INTEGER NOT NULL,
    ID_TYPE     INTEGER,
    CAPTION     TEXT,
    OKEI        TEXT,
    PRIMARY KEY (ID_FORM, ID_SECTION)
);

CREATE TABLE T_FORM_COL (
    ID                  INTEGER PRIMARY KEY AUTOINCREMENT,
    ID_FORM             INTEGER NOT NULL,
    ID_SECTION          INTEGER NOT NULL,
    ID_COLUMN_NUM       INTEGER NOT NULL,
    ID_Type_Col         INTEGER NOT NULL,
    NAME                TEXT CHECK (length(NAME) <= 255),
    Width               INTEGER,
    Field               TEXT CHECK (length(Field) <= 50),
    Alignment           TEXT CHECK (length(Alignment) <= 50),
    FieldDisplayFormat  TEXT,
    FieldEditFormat     TEXT,
    UNIQUE (ID_FORM, ID_SECTION, ID_COLUMN_NUM)
);

CREATE TABLE T_FORM_COL_Appendix (
    ID                  INTEGER PRIMARY KEY AUTOINCREMENT,
    ID_FORM             INTEGER NOT NULL,
    ID_SECTION          INTEGER NOT NULL,
    ID_COLUMN_NUM       INTEGER NOT NULL,
    ID_Type_Col         INTEGER NOT NULL,
    NAME                TEXT CHECK (length(NAME) <= 255),
    Width               INTEGER,
    Field               TEXT CHECK (length(Field) <= 50),
    Alignment           TEXT CHECK (length(Alignment) <= 50),
    FieldDisplayFormat  TEXT,
    FieldEditFormat     TEXT,
    UNIQUE (ID_FORM, ID_SECTION, ID_COLUMN_NUM)
);

CREATE TABLE T_FORM_ROW (
    ID                  INTEGER PRIMARY KEY AUTOINCREMENT,
    ID_FORM             INTEGER NOT NULL,
    ID_SECTION          INTEGER NOT NULL,
    ID_ROW_NUM          INTEGER NOT NULL,
    ID_ROW_NUM_Display  TEXT CHECK (length(ID_ROW_NUM_Display) <= 50),
    NAME_ROW            TEXT CHECK (length(NAME_ROW) <= 200),
    NAME_TAB_ROW        TEXT CHECK (length(NAME_TAB_ROW) <= 255),
    ID_TYPE_ROW         INTEGER,
    SECTION_TYPE        INTEGER NOT NULL DEFAULT 1 CHECK (SECTION_TYPE IN (1, 2)),
    UNIQUE (ID_FORM, ID_SECTION, ID_ROW_NUM)
);

CREATE TABLE T_Cell_ReadOnly (
    ID_Form       INTEGER NOT NULL,
    ID_Section    INTEGER NOT NULL,
    ID_Row        INTEGER NOT NULL,
    ID_Col        INTEGER NOT NULL,
    ID_TYPE_CELL  INTEGER NOT NULL CHECK (ID_TYPE_CELL IN (1, 2)),
    PRIMARY KEY (ID_Form, ID_Section, ID_Row, ID_Col)
);

CREATE TABLE T_REGION (
    TER        TEXT NOT NULL PRIMARY KEY CHECK (length(TER) <= 5),
    ER         TEXT CHECK (length(ER) <= 3),
    SortingAZ  INTEGER,
    Name       TEXT CHECK (length(Name) <= 50)
);

CREATE TABLE T_DIC_Building (
    ID_DIC  INTEGER NOT NULL PRIMARY KEY,
    NAME    TEXT CHECK (length(NAME) <= 50)
);

CREATE TABLE T_TITUL_VID (
    ID       INTEGER NOT NULL PRIMARY KEY,
    NAME     TEXT CHECK (length(NAME) <= 50),
    KODNAME  TEXT CHECK (length(KODNAME) <= 50)
);

CREATE TABLE T_TITUL_KAT (
    ID    INTEGER NOT NULL PRIMARY KEY,
    NAME  TEXT CHECK (length(NAME) <= 50)
);

CREATE TABLE T_TITUL_STATUS (
    ID    INTEGER NOT NULL PRIMARY KEY,
    NAME  TEXT CHECK (length(NAME) <= 50)
);

CREATE TABLE T_TITUL_TYPE (
    ID    INTEGER NOT NULL PRIMARY KEY,
    NAME  TEXT CHECK (length(NAME) <= 50)
);

CREATE TABLE T_TITUL_OKOGU (
    ID       INTEGER NOT NULL PRIMARY KEY,
    KODNAME  TEXT CHECK (length(KODNAME) <= 255),
    NAME     TEXT CHECK (length(NAME) <= 50)
);

CREATE TABLE T_TITUL_OKFS (
    ID        INTEGER NOT NULL PRIMARY KEY,
    KODNAME   TEXT CHECK (length(KODNAME) <= 50),
    NAME      TEXT CHECK (length(NAME) <= 255),
    Selected  INTEGER NOT NULL DEFAULT 0 CHECK (Selected IN (0, 1))
);

CREATE TABLE T_TITUL_Position (
    ID       INTEGER NOT NULL PRIMARY KEY,
    NAME     TEXT CHECK (length(NAME) <= 50),
    KODNAME  TEXT CHECK (length(KODNAME) <= 50)
);

CREATE TABLE T_TITUL_OKOPF (
    ID        INTEGER NOT NULL PRIMARY KEY,
    KOD       TEXT CHECK (length(KOD) <= 255),
    KODNAME   TEXT CHECK (length(KODNAME) <= 50),
    NAME      TEXT CHECK (length(NAME) <= 255),
    Selected  INTEGER NOT NULL DEFAULT 0 CHECK (Selected IN (0, 1))
);

CREATE TABLE T_TYPE_DB (
    TYPE_DB  INTEGER
);

-- Organisations. Integer columns must hold whole numbers; text columns keep their lengths.
CREATE TABLE T_INSTITUTION (
    ID                    INTEGER NOT NULL PRIMARY KEY CHECK (typeof(ID) = 'integer'),
    PARENT_ID             INTEGER CHECK (typeof(PARENT_ID) IN ('integer', 'null')),
    NAME                  TEXT CHECK (length(NAME) <= 255),
    NAME_FULL             TEXT,
    OKPO                  TEXT CHECK (length(OKPO) <= 8),
    TER                   TEXT CHECK (length(TER) <= 5),
    POST                  TEXT CHECK (length(POST) <= 255),
    Leader_Fio            TEXT CHECK (length(Leader_Fio) <= 100),
    Leader_Tel            TEXT CHECK (length(Leader_Tel) <= 100),
    Responsible_Position  TEXT CHECK (length(Responsible_Position) <= 100),
    Responsible_Fio       TEXT CHECK (length(Responsible_Fio) <= 100),
    Responsible_Tel       TEXT CHECK (length(Responsible_Tel) <= 100),
    Bookkeeper_Fio        TEXT CHECK (length(Bookkeeper_Fio) <= 100),
    Data                  DATE CHECK (Data IS NULL OR Data GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9]'),
    Website               TEXT CHECK (length(Website) <= 50),
    Email                 TEXT CHECK (length(Email) <= 50),
    OKFS                  INTEGER CHECK (typeof(OKFS) IN ('integer', 'null')),
    OKOPF                 INTEGER CHECK (typeof(OKOPF) IN ('integer', 'null')),
    OKOGU                 INTEGER CHECK (typeof(OKOGU) IN ('integer', 'null')),
    VID_OU                INTEGER CHECK (typeof(VID_OU) IN ('integer', 'null')),
    KAT_OU                INTEGER CHECK (typeof(KAT_OU) IN ('integer', 'null')),
    TYPE_OU               INTEGER CHECK (typeof(TYPE_OU) IN ('integer', 'null')),
    STATUS_OU             INTEGER CHECK (typeof(STATUS_OU) IN ('integer', 'null')),
    OKIN                  INTEGER CHECK (typeof(OKIN) IN ('integer', 'null')),
    OKATO                 TEXT CHECK (length(OKATO) <= 50),
    INN                   TEXT CHECK (length(INN) <= 12),
    KPP                   TEXT CHECK (length(KPP) <= 9),
    OGRN                  TEXT CHECK (length(OGRN) <= 13),
    ORG_TYPE              TEXT CHECK (length(ORG_TYPE) <= 50)
);

-- Entered values. Value columns are never NULL: the non-empty-row test sums them.
-- Dic_Val defaults to 0 so that the key stays unique outside the buildings section.
CREATE TABLE T_DATA (
    ID          INTEGER NOT NULL REFERENCES T_INSTITUTION (ID) ON DELETE CASCADE,
    ID_FORM     INTEGER NOT NULL,
    ID_SECTION  INTEGER NOT NULL CHECK (ID_SECTION BETWEEN 0 AND 255),
    ID_ROW      INTEGER NOT NULL CHECK (ID_ROW BETWEEN 0 AND 255),
    Dic_Val     INTEGER NOT NULL DEFAULT 0,
    GR3         REAL NOT NULL DEFAULT 0 CHECK (typeof(GR3) IN ('real', 'integer')),
    GR4         REAL NOT NULL DEFAULT 0 CHECK (typeof(GR4) IN ('real', 'integer')),
    GR5         REAL NOT NULL DEFAULT 0 CHECK (typeof(GR5) IN ('real', 'integer')),
    GR6         REAL NOT NULL DEFAULT 0 CHECK (typeof(GR6) IN ('real', 'integer')),
    GR7         REAL NOT NULL DEFAULT 0 CHECK (typeof(GR7) IN ('real', 'integer')),
    GR8         REAL NOT NULL DEFAULT 0 CHECK (typeof(GR8) IN ('real', 'integer')),
    GR9         REAL NOT NULL DEFAULT 0 CHECK (typeof(GR9) IN ('real', 'integer')),
    GR10        REAL NOT NULL DEFAULT 0 CHECK (typeof(GR10) IN ('real', 'integer')),
    GR11        REAL NOT NULL DEFAULT 0 CHECK (typeof(GR11) IN ('real', 'integer')),
    GR12        REAL NOT NULL DEFAULT 0 CHECK (typeof(GR12) IN ('real', 'integer')),
    GR13        REAL NOT NULL DEFAULT 0 CHECK (typeof(GR13) IN ('real', 'integer')),
    PRIMARY KEY (ID, ID_FORM, ID_SECTION, ID_ROW, Dic_Val)
);

CREATE TABLE T_ERROR (
    ID          INTEGER,
    Form_ID     INTEGER,
    Section_ID  INTEGER,
    STRK        INTEGER,
    Name        TEXT CHECK (length(Name) <= 255),
    ERR         TEXT CHECK (length(ERR) <= 255)
);

-- Saved queries: opened by name (case-insensitive), parameters bound by position.
CREATE TABLE T_QUERY (
    NAME  TEXT NOT NULL PRIMARY KEY COLLATE NOCASE,
    SQL   TEXT NOT NULL
);
