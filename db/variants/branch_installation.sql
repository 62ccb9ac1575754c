-- A branch keeps its own installation: marks the database as a branch installation.
UPDATE T_TYPE_DB SET TYPE_DB = 1;
