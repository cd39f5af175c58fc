/*
 * Reads JSON object text into the variant map used as request parameters, and stops the program
 * through qFatal when the text is no object.
 */
#include "ModelParameters.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace Moxary {

NetworkClient::Parameters parametersFromJSON(const std::string& json, const char* failureSentence)
{
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(json));
    if (!document.isObject())
        qFatal("%s", failureSentence);
    return document.object().toVariantMap();
}

} // namespace Moxary
