// How many threads this process has: the worker's start and end show in it.
#pragma once

int ThreadCount();
