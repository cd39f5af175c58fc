#pragma once

// Precompiled for every library of the application.
#include <QtCore>
#include <QtGui>
#include <QtWidgets>

#include <memory>
#include <optional>
#include <string>
#include <vector>
