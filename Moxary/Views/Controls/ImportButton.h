#pragma once

#include <QAbstractButton>

namespace Moxary {

// The toolbar's import button: the progress of the running imports as a ring (accent for the
// finished share from the top, control-coloured for the rest) and a small orange dot at the top
// right when an import failed. It draws no title or image; the owner gives it its size.
class ImportButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit ImportButton(QWidget* parent = nullptr);

    // The finished share, 0 to 1; beyond 1 the ring stays full.
    double fractionCompleted() const { return m_fractionCompleted; }
    void setFractionCompleted(double fraction);
    bool hasFailed() const { return m_failed; }
    void setFailed(bool failed);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_fractionCompleted = 0;
    bool m_failed = false;
};

} // namespace Moxary
