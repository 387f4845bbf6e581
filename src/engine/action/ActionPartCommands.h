// ActionPartCommands: the table of action-part commands by number, and the call that executes one
// part. Numbers without a command do nothing.
#pragma once

struct TActionCall;

// Executes the command of that number on call.part.
void ExecuteActionPart(int command, TActionCall& call);
// Whether a command exists for the number.
bool HasActionPartCommand(int command);
