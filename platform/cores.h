#pragma once
// How many cores this process may run on: its CPU affinity (taskset, a container's CPU set),
// not the machine's count, so that work started one thread per core does not crowd a
// process that was given fewer. At least one.

int Usable_Cores();
