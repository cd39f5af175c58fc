#pragma once

#include <QObject>
#include <QSizeF>

namespace Moxary {

// Supplies a GridPatternView's dot spacing and dot size at every paint, in document points (the
// flow board follows its zoom this way). The view holds its delegate weakly.
class GridPatternViewDelegate : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    virtual qreal gridPatternLength() const = 0;
    virtual QSizeF gridDotSize() const = 0;
};

} // namespace Moxary
