#pragma once

// Precompiled for the non-visual layers (Foundation and the controllers): no widget headers here, so
// code below the views cannot use a widget without the compiler noticing.
#include <QtCore>
#include <QtGui>

#include <memory>
#include <optional>
#include <string>
#include <vector>
