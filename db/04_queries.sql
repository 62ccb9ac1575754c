-- Saved queries: opened by name, parameters bound by position (?1, ?2, ...). Parameters that the program
-- passes as decimal text are cast to integers, so that '447' and 447 select the same rows.
-- The building of the database fills in the form's shape where a query names it: {BUILDINGS_SECTION}, the
-- value columns {VALUE_COLUMNS alias} and the filled-row conditions {FILLED_ROW alias} (a row) and
-- {FILLED_GROUP alias} (a group of rows, for HAVING).

-- Organisations for the chooser tree. iii is the picture index of a node: 0 a head organisation
-- (PARENT_ID = ID), 1 a branch (also the own branch of a branch installation, whose PARENT_ID is 0).
INSERT INTO T_QUERY (NAME, SQL) VALUES ('Q_INSTITUTION', '
SELECT ID, PARENT_ID, NAME,
       CASE WHEN ID = PARENT_ID THEN 0 ELSE 1 END AS iii,
       ORG_TYPE
FROM T_INSTITUTION
ORDER BY CASE WHEN ID = PARENT_ID THEN ID ELSE PARENT_ID END, CASE WHEN ID = PARENT_ID THEN 0 ELSE 1 END, NAME, ID');

INSERT INTO T_QUERY (NAME, SQL) VALUES ('Q_REGION', '
SELECT TER, ER, SortingAZ, Name
FROM T_REGION
ORDER BY SortingAZ, Name');

-- Buildings of section 1.2: one T_DATA row per building, the building kind in Dic_Val.
INSERT INTO T_QUERY (NAME, SQL) VALUES ('Q_LIST_BUILDING', '
SELECT ID, ID_FORM, ID_SECTION AS ID_Section, ID_ROW, Dic_Val, GR3, GR4, GR5, GR6, GR7, GR8
FROM T_DATA
WHERE ID_SECTION = {BUILDINGS_SECTION}
ORDER BY ID, ID_FORM, ID_ROW, Dic_Val');

-- Building kinds offered for a row of section 1.2 of an organisation: (organisation, form, section, row).
-- A kind already added to that row is left out, since a row holds each kind once (Dic_Val is in the key).
INSERT INTO T_QUERY (NAME, SQL) VALUES ('Q_DIC_Building_UP', '
SELECT ID_DIC, ID_DIC AS KOD, NAME
FROM T_DIC_Building
WHERE ID_DIC NOT IN (SELECT Dic_Val FROM T_DATA
                     WHERE ID = CAST(?1 AS INTEGER) AND ID_FORM = CAST(?2 AS INTEGER)
                       AND ID_SECTION = CAST(?3 AS INTEGER) AND ID_ROW = CAST(?4 AS INTEGER))
ORDER BY ID_DIC');

-- Template rows of a section that the organisation has no T_DATA row for: (organisation, form, section).
INSERT INTO T_QUERY (NAME, SQL) VALUES ('Q_Count_Primary_Add', '
SELECT R.ID_ROW_NUM
FROM T_FORM_ROW AS R
WHERE R.ID_FORM = CAST(?2 AS INTEGER) AND R.ID_SECTION = CAST(?3 AS INTEGER)
  AND NOT EXISTS (SELECT 1 FROM T_DATA AS D
                  WHERE D.ID = CAST(?1 AS INTEGER) AND D.ID_FORM = R.ID_FORM
                    AND D.ID_SECTION = R.ID_SECTION AND D.ID_ROW = R.ID_ROW_NUM)');

-- Appends those missing rows with all values 0: (organisation, form, section).
INSERT INTO T_QUERY (NAME, SQL) VALUES ('Q_Primary_Add', '
INSERT INTO T_DATA (ID, ID_FORM, ID_SECTION, ID_ROW, Dic_Val)
SELECT CAST(?1 AS INTEGER), R.ID_FORM, R.ID_SECTION, R.ID_ROW_NUM, 0
FROM T_FORM_ROW AS R
WHERE R.ID_FORM = CAST(?2 AS INTEGER) AND R.ID_SECTION = CAST(?3 AS INTEGER)
  AND NOT EXISTS (SELECT 1 FROM T_DATA AS D
                  WHERE D.ID = CAST(?1 AS INTEGER) AND D.ID_FORM = R.ID_FORM
                    AND D.ID_SECTION = R.ID_SECTION AND D.ID_ROW = R.ID_ROW_NUM)');

-- Control protocol of one organisation: (organisation, form). Findings keep the order in which the control
-- wrote them; requisite findings (section 0) carry the label "Реквизиты".
INSERT INTO T_QUERY (NAME, SQL) VALUES ('Q_Err_Rep', '
SELECT I.PARENT_ID, E.ID, E.Form_ID, I.NAME AS INSTITUTION,
       CASE WHEN E.Section_ID = 0 THEN ''Реквизиты'' ELSE S.NAME_SHORT END AS Section,
       CASE WHEN E.Section_ID = 0 THEN ''Реквизиты организации'' ELSE S.CAPTION END AS Section_name,
       E.STRK AS strk, E.Name AS err_name, E.ERR AS err_value
FROM T_ERROR AS E
LEFT JOIN T_INSTITUTION AS I ON I.ID = E.ID
LEFT JOIN T_SECTION AS S ON S.ID_FORM = E.Form_ID AND S.ID_SECTION = E.Section_ID
WHERE E.ID = CAST(?1 AS INTEGER) AND E.Form_ID = CAST(?2 AS INTEGER)
ORDER BY E.Section_ID, E.rowid');

-- The same for every organisation: (form). Head organisations first, each followed by its branches.
INSERT INTO T_QUERY (NAME, SQL) VALUES ('Q_Err_Rep_All_OU', '
SELECT I.PARENT_ID, E.ID, E.Form_ID, I.NAME AS INSTITUTION,
       CASE WHEN E.Section_ID = 0 THEN ''Реквизиты'' ELSE S.NAME_SHORT END AS Section,
       CASE WHEN E.Section_ID = 0 THEN ''Реквизиты организации'' ELSE S.CAPTION END AS Section_name,
       E.STRK AS strk, E.Name AS err_name, E.ERR AS err_value
FROM T_ERROR AS E
LEFT JOIN T_INSTITUTION AS I ON I.ID = E.ID
LEFT JOIN T_SECTION AS S ON S.ID_FORM = E.Form_ID AND S.ID_SECTION = E.Section_ID
WHERE E.Form_ID = CAST(?1 AS INTEGER)
ORDER BY CASE WHEN I.ID = I.PARENT_ID THEN I.ID ELSE I.PARENT_ID END,
         CASE WHEN I.ID = I.PARENT_ID THEN 0 ELSE 1 END, E.ID, E.Section_ID, E.rowid');

-- Values for the printed form: (organisation, form). Only filled rows of the template, one per section and
-- row, in order. The buildings section is printed from Q_R2 instead.
INSERT INTO T_QUERY (NAME, SQL) VALUES ('Q_Report', '
SELECT D.ID_SECTION AS RAZDEL_ID, D.ID_ROW AS STRK,
       {VALUE_COLUMNS D}
FROM T_DATA AS D
INNER JOIN T_FORM_ROW AS R
        ON R.ID_FORM = D.ID_FORM AND R.ID_SECTION = D.ID_SECTION AND R.ID_ROW_NUM = D.ID_ROW
WHERE D.ID = CAST(?1 AS INTEGER) AND D.ID_FORM = CAST(?2 AS INTEGER) AND D.ID_SECTION <> {BUILDINGS_SECTION}
  AND D.Dic_Val = 0
  AND {FILLED_ROW D}
ORDER BY D.ID_SECTION, D.ID_ROW');

-- Title page of the printed form: (organisation). Classifier codes (the keys of OKOPF, OKFS and OKOGU are the
-- codes themselves) with their names; the local codes of category and location as the requisites show them.
INSERT INTO T_QUERY (NAME, SQL) VALUES ('Q_Titul', '
SELECT I.ID,
       COALESCE(I.NAME_FULL, I.NAME) AS Institution_name,
       I.NAME AS Institution_short_name,
       I.POST AS Post,
       I.OKPO, I.INN, I.KPP, I.OGRN, I.OKATO,
       OKOPF.KOD AS OKOPF_, OKOPF.NAME AS OKOPF_name,
       CAST(OKFS.ID AS TEXT) AS OKFS_, OKFS.NAME AS OKFS_name,
       CAST(OKOGU.ID AS TEXT) AS OKOGU_, OKOGU.NAME AS OKOGU_name,
       VID.KODNAME AS LOCAL_KAT,
       POS.KODNAME AS TYPE_OU_,
       KAT.NAME AS KAT_OU_,
       REG.Name AS Region,
       I.Leader_Fio, I.Leader_Tel,
       I.Responsible_Position, I.Responsible_Fio, I.Responsible_Tel,
       I.Bookkeeper_Fio, I.Website, I.Email,
       CASE WHEN I.Data IS NULL THEN NULL
            ELSE substr(I.Data, 9, 2) || ''.'' || substr(I.Data, 6, 2) || ''.'' || substr(I.Data, 1, 4) END AS Data
FROM T_INSTITUTION AS I
LEFT JOIN T_TITUL_OKOPF AS OKOPF ON OKOPF.ID = I.OKOPF
LEFT JOIN T_TITUL_OKFS AS OKFS ON OKFS.ID = I.OKFS
LEFT JOIN T_TITUL_OKOGU AS OKOGU ON OKOGU.ID = I.OKOGU
LEFT JOIN T_TITUL_KAT AS KAT ON KAT.ID = I.KAT_OU
LEFT JOIN T_TITUL_Position AS POS ON POS.ID = I.TYPE_OU
LEFT JOIN T_TITUL_VID AS VID ON VID.ID = I.VID_OU
LEFT JOIN T_REGION AS REG ON REG.TER = I.TER
WHERE I.ID = CAST(?1 AS INTEGER)');

-- Buildings block of the printed form: (organisation, form). One line per filled building, by row and kind.
INSERT INTO T_QUERY (NAME, SQL) VALUES ('Q_R2', '
SELECT R.NAME_ROW AS Name_R2, R.ID_ROW_NUM_Display AS N_STR_R2, B.NAME AS R2_S1_Name,
       Sum(D.GR3) AS Sum_GR3_R2, Sum(D.GR4) AS Sum_GR4_R2, Sum(D.GR5) AS Sum_GR5_R2,
       Sum(D.GR6) AS Sum_GR6_R2, Sum(D.GR7) AS Sum_GR7_R2, Sum(D.GR8) AS Sum_GR8_R2
FROM T_DATA AS D
INNER JOIN T_FORM_ROW AS R
        ON R.ID_FORM = D.ID_FORM AND R.ID_SECTION = D.ID_SECTION AND R.ID_ROW_NUM = D.ID_ROW
LEFT JOIN T_DIC_Building AS B ON B.ID_DIC = D.Dic_Val
WHERE D.ID = CAST(?1 AS INTEGER) AND D.ID_FORM = CAST(?2 AS INTEGER) AND D.ID_SECTION = {BUILDINGS_SECTION}
GROUP BY D.ID_ROW, D.Dic_Val, R.NAME_ROW, R.ID_ROW_NUM_Display, B.NAME
HAVING {FILLED_GROUP D}
ORDER BY D.ID_ROW, D.Dic_Val');
