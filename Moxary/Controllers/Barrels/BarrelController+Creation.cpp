/*
 * Creates projects and styleguides by building the barrel locally first, then posting its JSON
 * encoding to the service. createProject and createStyleguide fill a new model with a local
 * identifier and the signed-in user as creator, encode it with creationBody, and pass it to
 * sendCreation. sendCreation posts to the personal collection or to a workspace's collection. When
 * the answer carries an identifier, sendCreation swaps it in, merges what CreationTraits takes
 * from the answer, runs the caller's list callback, then answers the completion. The future
 * overload of createProject wraps the callback form in a QPromise.
 */
#include "BarrelController.h"

#include "BarrelActionRequests.h"

#include <Moxary/Controllers/Logging/Logger.h>
#include <Moxary/Controllers/Session/UserController.h>
#include <Moxary/Foundation/ErrorException.h>
#include <Quendle/BarrelMember.h>
#include <Quendle/JsonEncoder.h>
#include <Quendle/Project.h>
#include <Quendle/SignedInUser.h>
#include <Quendle/Styleguide.h>
#include <Quendle/VariantGroup.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QPromise>

#include <chrono>

namespace Moxary {

namespace {

// The creator's membership: the owner of a personal barrel, in a workspace whatever role the
// user's workspace profile gives (none while it is not loaded).
std::shared_ptr<Quendle::BarrelMember> creatorMember(const Quendle::SignedInUser& user,
    const std::optional<Quendle::Identifier>& workspace, const BarrelController::MemberProfileLookup& profiles)
{
    // The creator starts as owner of a personal barrel. In a workspace that default is replaced
    // even by an empty role, for instance when no lookup or profile is available.
    std::optional<Quendle::BarrelMember::Role> role = Quendle::BarrelMember::Role::owner;
    if (workspace) {
        const auto profile = profiles ? profiles(*workspace) : nullptr;
        role = profile ? profile->role : std::nullopt;
    }
    return std::make_shared<Quendle::BarrelMember>(user.userRecord(), role, std::vector<std::string>(), std::nullopt);
}

void fillNewBarrel(Quendle::Barrel& barrel, const BarrelController::NewBarrel& values,
    std::shared_ptr<Quendle::BarrelMember> creator)
{
    // This local identifier holds only until sendCreation replaces it with the identifier the
    // service answers.
    barrel.identifier = Quendle::Identifier::local();
    barrel.name = values.name;
    barrel.description.clear();
    barrel.status = Quendle::Barrel::Status::active;
    barrel.createDate = std::chrono::system_clock::now();
    barrel.updateDate = std::chrono::system_clock::now();
    barrel.kind = values.kind;
    barrel.densityScale = values.densityScale;
    barrel.setMembers({ std::move(creator) });
}

// The body of a create request: the model's own encoding as a JSON object.
std::optional<NetworkClient::Parameters> encodedBody(const Quendle::Barrel& barrel)
{
    // Encoding goes through Quendle's JSON encoder and back through QJsonDocument to get a variant
    // map. A thrown encoding error, unparsable JSON or a top-level value that is not an object all
    // give no body.
    try {
        const std::string json = Quendle::encodeJson(barrel);
        const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(json));
        if (!document.isObject())
            return std::nullopt;
        return document.object().toVariantMap();
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Per-model constants: word names the model in the request path, the decoder's type name and the
// error messages, and complete merges the service's answer into the local model.
template <class T> struct CreationTraits;

template <> struct CreationTraits<Quendle::Project>
{
    static constexpr const char* word = "project";
    // Only fields the answer carries overwrite local ones; the rest keep the values fillNewBarrel
    // set.
    static void complete(Quendle::Project& project, const Quendle::Project::Partial& answer)
    {
        if (answer.status)
            project.status = answer.status;
        if (answer.createDate)
            project.createDate = *answer.createDate;
        if (answer.updateDate)
            project.updateDate = *answer.updateDate;
        if (answer.maxMemberCount)
            project.maxMemberCount = answer.maxMemberCount;
    }
};

template <> struct CreationTraits<Quendle::Styleguide>
{
    static constexpr const char* word = "styleguide";
    static void complete(Quendle::Styleguide& styleguide, const Quendle::Styleguide::Partial& answer)
    {
        if (answer.createDate)
            styleguide.createDate = *answer.createDate;
        if (answer.updateDate)
            styleguide.updateDate = *answer.updateDate;
        // The answer's ancestor list replaces the empty one that createStyleguide left.
        if (answer.ancestorIdentifiers)
            styleguide.ancestorIdentifiers = *answer.ancestorIdentifiers;
        if (answer.maxMemberCount)
            styleguide.maxMemberCount = answer.maxMemberCount;
    }
};

// Sends the create request of a barrel built locally; `list` puts the completed barrel into its
// source's list.
template <class T>
BarrelController::Task sendCreation(NetworkClient& client, QObject* context,
    const std::shared_ptr<T>& barrel, NetworkClient::Parameters body, const std::optional<Quendle::Identifier>& workspace,
    std::function<void(const std::shared_ptr<T>&)> list, BarrelController::BarrelCompletion<T> completion)
{
    using Traits = CreationTraits<T>;
    const QString word = QLatin1String(Traits::word);
    const QString plural = word + QLatin1Char('s');
    NetworkClient::RequestDescription description;
    description.method = "POST";
    // For example, the word "project" gives the path "projects", or
    // "organizations/<workspace>/projects" when a workspace is given.
    description.path = workspace
        ? QStringLiteral("organizations/") + NetworkClient::pathSegment(workspace->rawValue) + QLatin1Char('/') + plural
        : plural;
    description.parameters = std::move(body);
    auto request = client.send<typename T::Partial>(description,
        modelValueDecoder<typename T::Partial>(QStringLiteral("%1.Partial").arg(word)), context,
        [barrel, list = std::move(list), completion = std::move(completion), word](
            NetworkResult<typename T::Partial> result) {
            // On failure the local barrel is dropped and never listed.
            if (auto* error = std::get_if<Error>(&result)) {
                if (completion)
                    completion(nullptr, *error);
                return;
            }
            const auto& answer = std::get<0>(result);
            // An answer without an identifier is logged and failed, so a barrel is never listed
            // under its local identifier.
            if (!answer.identifier) {
                const QString what = QStringLiteral("partial %1 identifier").arg(word);
                Logger::log(Logger::Level::error, QStringLiteral("Finding %1 failed.").arg(what));
                if (completion)
                    completion(nullptr, Error::findingFailed(what));
                return;
            }
            // The identifier is set before list runs, because the list callbacks look the
            // identifier up in the controller to avoid listing a barrel twice.
            barrel->identifier = *answer.identifier;
            Traits::complete(*barrel, answer);
            // Listing comes before the completion, so a caller answered with the barrel already
            // finds it in its source's list, whenever list inserted it.
            list(barrel);
            if (completion)
                completion(barrel, std::nullopt);
        });
    return std::make_shared<NetworkClient::Request>(std::move(request));
}

Error encodingError(const char* word)
{
    return Error(barrelControllerErrorDomain(), BarrelErrorCode::encodingFailed,
        QStringLiteral("Parsing %1 model to json failed.").arg(QLatin1String(word)));
}

// The body of a new barrel; a barrel that cannot be encoded is answered here and sends nothing.
template <class T>
std::optional<NetworkClient::Parameters> creationBody(const T& barrel, const BarrelController::BarrelCompletion<T>& completion)
{
    auto body = encodedBody(barrel);
    // The completion is answered with the encoding error here, so callers only return a null task.
    if (!body && completion)
        completion(nullptr, encodingError(CreationTraits<T>::word));
    return body;
}

BarrelSource targetSource(const BarrelController::NewBarrel& values)
{
    return values.workspace ? BarrelSource::organization(*values.workspace) : BarrelSource::personal();
}

} // namespace

BarrelController::Task BarrelController::createProject(const NewBarrel& values,
    const std::optional<Quendle::Identifier>& sectionIdentifier, BarrelCompletion<Quendle::Project> completion)
{
    // When signed out, nothing is built or sent and the completion is never called, which is why
    // the future overload checks this itself.
    const auto& user = UserController::shared().user();
    if (!user)
        return nullptr;
    auto project = std::make_shared<Quendle::Project>();
    fillNewBarrel(*project, values, creatorMember(*user, values.workspace, m_memberProfileLookup));
    project->setVariantGroups(std::vector<std::shared_ptr<Quendle::VariantGroup>>());
    project->projectKind = Quendle::Project::ProjectKind::normal;
    auto body = creationBody(*project, completion);
    if (!body)
        return nullptr;
    // The section travels as the "oseid" body key, next to the encoded model's own keys.
    if (sectionIdentifier)
        body->insert(QStringLiteral("oseid"), QString::fromStdString(sectionIdentifier->rawValue));
    const BarrelSource target = targetSource(values);
    return sendCreation<Quendle::Project>(networkClient(), &m_replyContext, project, std::move(*body),
        values.workspace,
        [this, target, sectionIdentifier](const std::shared_ptr<Quendle::Project>& created) {
            // A push may have listed the new project already; it is never listed twice.
            if (barrel(created->identifier))
                return;
            const auto lists = projectsBySource();
            if (const auto list = lists.find(target); list != lists.end())
                insertProject(created, static_cast<qsizetype>(list->second.size()), target, sectionIdentifier, 0, true);
        },
        std::move(completion));
}

QFuture<std::shared_ptr<Quendle::Project>> BarrelController::createProject(
    const NewBarrel& values, const std::optional<Quendle::Identifier>& sectionIdentifier)
{
    // The promise is shared so that the settle closure keeps it alive after this function returns.
    auto promise = std::make_shared<QPromise<std::shared_ptr<Quendle::Project>>>();
    promise->start();
    auto future = promise->future();
    // An error becomes an ErrorException on the future; otherwise the project is the future's one
    // result. The promise is finished either way.
    const auto settle = [promise](const std::shared_ptr<Quendle::Project>& project, const std::optional<Error>& error) {
        if (error)
            promise->setException(std::make_exception_ptr(ErrorException(*error)));
        else
            promise->addResult(project);
        promise->finish();
    };
    // Signed out, nothing is sent; the future still ends, so that whatever waits on it ends too.
    if (!UserController::shared().user()) {
        settle(nullptr, Error::findingFailed(QStringLiteral("signed-in user")));
        return future;
    }
    // An encoding failure reaches settle through creationBody, and so does every network answer,
    // so the future ends on each of these paths.
    createProject(values, sectionIdentifier, settle);
    return future;
}

BarrelController::Task BarrelController::createStyleguide(const NewBarrel& values,
    const std::optional<Quendle::Identifier>& parentIdentifier, BarrelCompletion<Quendle::Styleguide> completion)
{
    const auto& user = UserController::shared().user();
    if (!user)
        return nullptr;
    auto styleguide = std::make_shared<Quendle::Styleguide>();
    fillNewBarrel(*styleguide, values, creatorMember(*user, values.workspace, m_memberProfileLookup));
    // A styleguide without a density scale gets 1.
    styleguide->densityScale = values.densityScale.value_or(1);
    styleguide->parentIdentifier = parentIdentifier;
    // Ancestors start empty; the service's answer fills them through CreationTraits::complete when
    // it carries them.
    styleguide->ancestorIdentifiers.clear();
    auto body = creationBody(*styleguide, completion);
    if (!body)
        return nullptr;
    const BarrelSource target = targetSource(values);
    return sendCreation<Quendle::Styleguide>(networkClient(), &m_replyContext, styleguide, std::move(*body),
        values.workspace,
        [this, target](const std::shared_ptr<Quendle::Styleguide>& created) {
            // As with projects, this is skipped when a barrel with the new identifier is already
            // known.
            if (barrel(created->identifier))
                return;
            const auto lists = styleguidesBySource();
            if (const auto list = lists.find(target); list != lists.end())
                insertStyleguide(created, static_cast<qsizetype>(list->second.size()), target);
        },
        std::move(completion));
}

} // namespace Moxary
