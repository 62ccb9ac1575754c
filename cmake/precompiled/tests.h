// What the tests include on top of the product's headers (ZORV_PCH).
#pragma once

#include <QTemporaryDir>

#include <gtest/gtest.h>
