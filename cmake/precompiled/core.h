// The Qt Core and standard headers that most sources include, compiled once per build (ZORV_PCH).
// Every source still includes what it uses: a build with ZORV_PCH and ZORV_UNITY OFF checks that.
#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <vector>
