#pragma once

// Precompiled for the layers with widgets: the views, the feature areas and the application.
#include <QtCore>
#include <QtGui>
#include <QtWidgets>

#include <memory>
#include <optional>
#include <string>
#include <vector>
