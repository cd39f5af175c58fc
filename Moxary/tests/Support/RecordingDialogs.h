#pragma once

#include <Moxary/Views/Kit/Dialogs.h>

#include <QPointer>
#include <QWidget>

#include <vector>

namespace Moxary::Testing {

// Records the alerts asked for instead of showing them, and answers them when the test says so.
// Installed as the shared dialogs for its lifetime.
class RecordingDialogs final : public Dialogs
{
public:
    struct Shown
    {
        QPointer<QWidget> window;
        bool hadWindow = false;
        Alert alert;
        QPointer<QObject> context;
        bool hadContext = false;
        Completion completion;
        SuppressibleCompletion suppressibleCompletion;
        bool answered = false;
    };

    RecordingDialogs() { Dialogs::setShared(this); }
    ~RecordingDialogs() override { Dialogs::setShared(nullptr); }

    void showAlert(QWidget* window, const Alert& alert, QObject* context, Completion completion) override
    {
        shown.push_back({ window, window != nullptr, alert, context, context != nullptr, std::move(completion), {} });
    }

    void showSuppressibleAlert(QWidget* window, const Alert& alert, QObject* context, SuppressibleCompletion completion) override
    {
        shown.push_back({ window, window != nullptr, alert, context, context != nullptr, {}, std::move(completion) });
    }

    // Clicks a button of an alert shown (the last one by default); the completion runs only while
    // the context lives, as with the real alerts. `suppresses` ticks the suppression check box of
    // an alert that shows one.
    void answer(int buttonIndex, std::size_t which = std::size_t(-1), bool suppresses = false)
    {
        auto& alert = shown.at(which == std::size_t(-1) ? shown.size() - 1 : which);
        alert.answered = true;
        if (alert.hadContext && !alert.context)
            return;
        if (alert.suppressibleCompletion)
            alert.suppressibleCompletion(buttonIndex, suppresses && alert.alert.showsSuppressionButton);
        else if (alert.completion)
            alert.completion(buttonIndex);
    }

    std::vector<Shown> shown;
};

} // namespace Moxary::Testing
