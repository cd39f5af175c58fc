#pragma once

#include <Quendle/BarrelMember.h>

#include <QUrl>
#include <QWidget>

class QLabel;

namespace Moxary {

// Stands in the screen inspector for technical specs (assets, the components of a screen) that
// the signed-in member's role may not see: "Need Developer access?" over a sentence naming the
// role, what it takes, and a link to the roles article.
class ScreenRestrictedActionView : public QWidget
{
    Q_OBJECT

public:
    static const QUrl& defaultRolesArticle();

    // The role of the signed-in member in the barrel; callers show no placeholder without one.
    explicit ScreenRestrictedActionView(
        Quendle::BarrelMember::Role role, QUrl rolesArticle = defaultRolesArticle(), QWidget* parent = nullptr);

    QLabel* titleLabel() const { return m_titleLabel; }
    QLabel* descriptionLabel() const { return m_descriptionLabel; }
    Quendle::BarrelMember::Role role() const { return m_role; }

private:
    QLabel* m_titleLabel;
    QLabel* m_descriptionLabel;
    Quendle::BarrelMember::Role m_role;
};

} // namespace Moxary
