#pragma once

#include <QString>

namespace Moxary {

// The names the dot and comment updates post; views observe the list names per owner (a screen
// or a flow) and the others for any dot or comment.
namespace NoteNotification {
inline const QString screenDotsDidChange = QStringLiteral("ScreenDotsDidChangeNotification");
inline const QString dotDidChange = QStringLiteral("DotDidChangeNotification");
inline const QString flowDotsDidChange = QStringLiteral("FlowDotsDidChangeNotification");
inline const QString flowDotDidChange = QStringLiteral("FlowDotDidChangeNotification");
inline const QString dotCommentsDidChange = QStringLiteral("DotCommentsDidChangeNotification");
inline const QString commentDidChange = QStringLiteral("CommentDidChangeNotification");
} // namespace NoteNotification

namespace DotKeyPath {
inline const QString color = QStringLiteral("color");
inline const QString status = QStringLiteral("status");
inline const QString x = QStringLiteral("x");
inline const QString y = QStringLiteral("y");
inline const QString nodeIdentifier = QStringLiteral("nodeIdentifier");
} // namespace DotKeyPath

namespace CommentKeyPath {
inline const QString note = QStringLiteral("note");
inline const QString updateDate = QStringLiteral("updateDate");
} // namespace CommentKeyPath

} // namespace Moxary
