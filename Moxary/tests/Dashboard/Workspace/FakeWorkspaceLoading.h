/*
 * Test implementation of WorkspaceLoading whose calls never complete on their own. Each fetch or
 * load records its name in asked and queues a Call holding the completion, which the test later
 * runs with answer or answerAll. Any name listed in failing makes its completion report failure
 * instead of success. organizations and sourceOfBarrel read from fields the test fills in.
 * answered, flushes and highlightedSections let a test check which calls ran, how often push
 * subscriptions were flushed and which highlights were requested.
 */
#pragma once

#include <Moxary/Dashboard/Workspace/WorkspaceLoading.h>
#include <Moxary/tests/Support/EventLoopWaits.h>
#include <Quendle/Organization.h>

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <deque>
#include <map>

namespace Moxary::Testing {

// Scripted workspace loads: every call waits in a queue until the test answers it, with the
// failures the test named ("organizations", "usable:<id>", "content:<id>", "personal").
class FakeWorkspaceLoading final : public WorkspaceLoading
{
public:
    // A queued request: its name, the caller's context and the completion to run.
    struct Call
    {
        QString what;
        // QPointer becomes null when the context is destroyed, so answer can skip completions
        // whose caller is gone.
        QPointer<QObject> context;
        std::function<void()> answer;
    };

    Organizations served;
    // Stays empty until a successful organizations answer copies served into it.
    std::optional<Organizations> listed;
    QSet<QString> failing;
    // The error handed to completions of failing calls.
    std::optional<Error> failure = Error(QStringLiteral("test"), 1, QStringLiteral("Offline"));
    std::map<QString, BarrelSource> barrels;
    std::deque<Call> calls;
    QStringList answered;
    QStringList asked;
    int flushes = 0;

    static std::shared_ptr<Quendle::Organization> organization(
        const char* identifier, const char* name)
    {
        return std::make_shared<Quendle::Organization>(Quendle::Identifier(identifier), name);
    }

    std::optional<Organizations> organizations() const override { return listed; }
    void fetchOrganizations(QObject* context, OrganizationsDone done) override
    {
        enqueue(QStringLiteral("organizations"), context, [this, done] {
            if (failing.contains(QStringLiteral("organizations"))) {
                done(std::nullopt, failure);
                return;
            }
            // listed is set before done runs, so the callback already sees the loaded list through
            // organizations.
            listed = served;
            done(served, std::nullopt);
        });
    }
    void loadUsableOrganization(QObject* context,
        const std::shared_ptr<Quendle::Organization>& organization,
        const std::optional<QString>& highlighted, Done done) override
    {
        // Recorded at call time, before any answer.
        highlightedSections.push_back(highlighted);
        enqueueDone(QStringLiteral("usable:") + id(organization), context, std::move(done));
    }
    void loadOrganizationContent(QObject* context,
        const std::shared_ptr<Quendle::Organization>& organization, Done done) override
    {
        enqueueDone(QStringLiteral("content:") + id(organization), context, std::move(done));
    }
    void loadPersonal(QObject* context, Done done) override
    {
        enqueueDone(QStringLiteral("personal"), context, std::move(done));
    }
    std::optional<BarrelSource> sourceOfBarrel(const QString& identifier) const override
    {
        const auto found = barrels.find(identifier);
        return found == barrels.end() ? std::nullopt : std::optional<BarrelSource>(found->second);
    }
    void flushPushSubscriptions() override { ++flushes; }

    // Answers the oldest waiting call of that name; false when none waits.
    bool answer(const QString& what)
    {
        for (auto call = calls.begin(); call != calls.end(); ++call) {
            if (call->what != what)
                continue;
            // The call is moved out and erased before it runs, so a completion that queues new
            // calls cannot invalidate this iterator; it still counts as answered even when its
            // context is gone.
            Call taken = std::move(*call);
            calls.erase(call);
            answered << taken.what;
            if (taken.context)
                taken.answer();
            drainEvents();
            return true;
        }
        return false;
    }
    // Answers every call, the ones the answers start included, then runs what was scheduled.
    void answerAll()
    {
        drainEvents();
        while (!calls.empty()) {
            // The front call is taken each round, so calls queued by completions are answered
            // after those already waiting.
            answer(calls.front().what);
            drainEvents();
        }
    }
    bool isWaiting(const QString& what) const
    {
        return std::any_of(
            calls.begin(), calls.end(), [&](const Call& call) { return call.what == what; });
    }

    std::vector<std::optional<QString>> highlightedSections;

private:
    static QString id(const std::shared_ptr<Quendle::Organization>& organization)
    {
        return QString::fromStdString(organization->identifier.rawValue);
    }
    void enqueue(const QString& what, QObject* context, std::function<void()> answer)
    {
        asked << what;
        calls.push_back({ what, context, std::move(answer) });
    }
    void enqueueDone(const QString& what, QObject* context, Done done)
    {
        // Whether a call fails is decided when its answer runs, not when it is queued, so a test
        // can change failing in between.
        enqueue(what, context,
            [this, what, done] { done(failing.contains(what) ? failure : std::nullopt); });
    }
};

} // namespace Moxary::Testing
