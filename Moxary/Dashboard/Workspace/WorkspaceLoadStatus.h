#pragma once

namespace Moxary {

// How far one workspace's content has loaded. No entry anywhere counts as `pending`.
enum class WorkspaceLoadStatus { pending, fetching, succeeded, failed };

} // namespace Moxary
