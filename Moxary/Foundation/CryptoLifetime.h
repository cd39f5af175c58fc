#pragma once

namespace Moxary {

// OpenSSL frees its global state in an exit handler. A thread that used it and is still ending at
// that moment (QThread::wait() returns before the thread's own thread-local destructors have run)
// would then touch freed memory. Called first thing in a process, this keeps OpenSSL's state until
// the process is gone.
void keepCryptoUntilExit();

} // namespace Moxary
