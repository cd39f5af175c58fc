#pragma once

#include <QString>
#include <QWidget>

class QPainter;

namespace Moxary {

// The picture beside a density choice: an element of 120 by 60 pixels in the design tool and,
// after an arrow, the same element measured in the platform's unit at that density.
class DensityDescriptionView : public QWidget
{
    Q_OBJECT

public:
    // A scale that is not positive is drawn as 1.
    DensityDescriptionView(QString unit, QString logoImage, double densityScale, QWidget* parent = nullptr);

    // The element's size in the platform's unit: 120 and 60 divided by the scale.
    static QSizeF measuredSize(double densityScale);
    // "60pt", "53.3dp".
    static QString sizeText(double value, const QString& unit);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void paintGuide(QPainter& painter, QRectF box, double width, double height, const QString& unit, bool withLogo);

    QString m_unit;
    QString m_logoImage;
    double m_densityScale = 1;
};

} // namespace Moxary
