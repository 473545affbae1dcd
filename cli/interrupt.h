#pragma once
// Ctrl+C and termination while a command-line mode works: noted, so the work can stop between
// files and remove what it has not finished.

namespace tintora {

// Catches SIGINT, SIGTERM and SIGHUP from now on. A second signal is caught too: ending the
// process there would leave its temporary files behind, and the work stops soon anyway.
// SIGPIPE is ignored: a message that finds no reader is lost, and the work goes on.
void catchInterrupts();

// True once one of those signals came.
bool interrupted();

// The exit status after an interrupt, as a shell reports a process ended by SIGINT.
inline constexpr int InterruptedExit = 130;

}  // namespace tintora
