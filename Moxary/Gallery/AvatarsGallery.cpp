/*
 * Builds the avatars page as a grid. Each emotar choice gets a column, with its 48-square avatar
 * in row 0 and its 24-square one in row 1. A fallback emoji avatar follows, then a caption
 * spanning every column, and stretches that keep the content top-left.
 */
#include "GalleryPanel.h"
#include "GallerySection.h"

#include <Moxary/Views/Controls/UserImageView.h>

#include <QGridLayout>

namespace {

using namespace Moxary;

QWidget* avatars(QWidget* parent)
{
    auto* page = new Moxary::Gallery::GalleryPanel(parent);
    auto* grid = new QGridLayout(page);
    const std::optional<Quendle::User::Emotar> emotars[]
        = { std::nullopt, Quendle::User::Emotar::frog, Quendle::User::Emotar::upsideDownFace,
              Quendle::User::Emotar::robotFace };
    int column = 0;
    for (const auto& emotar : emotars) {
        for (const int size : { 48, 24 }) {
            auto* avatar = new UserImageView(true, page);
            avatar->setFixedSize(size, size);
            // The nullopt entry leaves its views without a user, which shows the no-user case.
            if (emotar) {
                Quendle::User user { Quendle::Identifier("gallery") };
                user.emotar = emotar;
                avatar->setUser(user);
            }
            grid->addWidget(avatar, size == 48 ? 0 : 1, column, Qt::AlignCenter);
        }
        ++column;
    }
    auto* fallback = new UserImageView(false, page);
    fallback->setFixedSize(48, 48);
    // The fallback source comes from an identifier rather than an emotar. reloadImage is called so
    // the newly set source is drawn.
    fallback->setSource(
        UserImageView::Emoji { UserImageView::fallbackEmoji(Quendle::Identifier("user-42")) });
    fallback->reloadImage();
    grid->addWidget(fallback, 0, column);
    grid->addWidget(
        Gallery::caption(
            QStringLiteral("no user, emotars (one upside down), and a fallback emoji"), page),
        2, 0, 1, column + 1);
    grid->setRowStretch(3, 1);
    // The stretch column sits just past the caption's span, so the avatars keep their natural
    // widths.
    grid->setColumnStretch(column + 1, 1);
    return page;
}

} // namespace

MOXARY_GALLERY_SECTION(avatars, "Avatars", avatars)
