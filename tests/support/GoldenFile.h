#pragma once

#include <QByteArray>
#include <QString>

#include <gtest/gtest.h>

namespace zorv::test {

// Compares bytes a test wrote with a committed document under tests/fixtures, byte for byte. On a difference
// the message shows the lines that differ and where the written bytes were saved, so that a wanted change is
// seen and taken over by copying that file onto the fixture.
::testing::AssertionResult matchesFixture(const QByteArray& written, const QString& fixture);

} // namespace zorv::test
