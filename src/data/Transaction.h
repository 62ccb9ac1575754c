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

} // namespace zorv::data
