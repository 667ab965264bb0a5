#pragma once

// The run's plain-text log and the user-facing message box. Every text goes through one
// 1024-byte format buffer, so a formatted text is cut at 1023 characters.

constexpr unsigned kFormatBufferSize = 1024;

void LogInit(const char* fileName);
void LogMessage(const char* format, ...) __attribute__((format(printf, 1, 2)));
void ShowMessage(const char* format, ...) __attribute__((format(printf, 1, 2)));
void LogCleanup();
