#pragma once

// A set-up stage that stops logs its failure text, closes its log block and returns 0.
int FailStage(const char* text);
