// Linked into each program for Windows alone: there the shell hands a
// program its wildcards unexpanded, and the MinGW-w64 C runtime expands
// them (*.txt, club?.txt) before main when this variable is not 0, as
// Windows users expect of a console program.
int _dowildcard = -1; // NOLINT: the name and type are the C runtime's
