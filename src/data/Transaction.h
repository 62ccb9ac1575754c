#pragma once

namespace zorv::data {

class Connection;

// Writes that stand or fall together. Begun on construction; rolled back on destruction unless committed,
// so an exception leaves the database as it was.
class Transaction
{
public:
    explicit Transaction(Connection& connection);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();

private:
    Connection& m_connection;
    bool m_open = true;
};

// Reads that see one state of the database: the engine takes its shared lock and checks the file once for all
// of them rather than once per statement. Inside a transaction already open it adds nothing. Ended (never
// writing anything) on destruction.
class ReadTransaction
{
public:
    explicit ReadTransaction(Connection& connection);
    ~ReadTransaction();
    ReadTransaction(const ReadTransaction&) = delete;
    ReadTransaction& operator=(const ReadTransaction&) = delete;

private:
    Connection& m_connection;
    bool m_open = false;
};

} // namespace zorv::data
