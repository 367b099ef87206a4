/*
 * Turns a stored exception into at most one log line, chosen by its type.
 */
#include "platform/task.h"

#include <string>

#include "platform/cancellation.h"
#include "platform/log.h"

namespace platform {

void LogFailureUnlessCancelled(std::exception_ptr failure, std::string_view what) {
  // std::rethrow_exception must not be given a null pointer.
  if (!failure) return;
  try {
    // Rethrowing lets the handlers below see the exception's type.
    std::rethrow_exception(failure);
  } catch (const OperationCanceled&) {
    // The normal end of a cancelled wait.
  } catch (const std::exception& e) {
    log::Write(std::string(what) + " failed: " + e.what());
  } catch (...) {
    log::Write(std::string(what) + " failed with an unknown error");
  }
}

}  // namespace platform
