#pragma once

#include <Moxary/Controllers/Network/NetworkClient.h>
#include <Quendle/User.h>

#include <QAbstractButton>
#include <QList>
#include <QWidget>

#include <optional>

namespace Moxary {

class UserController;

// "How's your mood?": the signed-in user's own avatar (choosing it clears the emotar) and every
// emotar in the model's order, in rows of round choices. A click marks the choice at once and
// saves it; a refusal marks the previous choice again and says so.
class EmotarPicker : public QWidget
{
    Q_OBJECT
public:
    EmotarPicker(UserController& users, NetworkClient& client,
        std::optional<Quendle::User::Emotar> selected, QWidget* parent = nullptr);

    std::optional<Quendle::User::Emotar> selectedEmotar() const { return m_selected; }
    // The choices in order: the avatar first (no emotar), then every emotar.
    const QList<QAbstractButton*>& choices() const { return m_choices; }
    void select(std::optional<Quendle::User::Emotar> emotar);

private:
    void mark();

    UserController& m_users;
    NetworkClient& m_client;
    std::optional<Quendle::User::Emotar> m_selected;
    QList<QAbstractButton*> m_choices;
};

} // namespace Moxary
