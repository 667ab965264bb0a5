#pragma once

#include <sys/types.h>

#include <functional>

// Runs `body` in a forked child that then tells the parent it is ready and waits to be
// signalled; returns the child's wait status after `signal` reached it.
int StatusAfterSignal(int signal, const std::function<void()>& body);

// The id of a process that has ended and been reaped, for names that must tell a writer gone.
pid_t EndedProcessId();
