// Windows Sockets start-up and clean-up for the whole process.
#pragma once

void StartNetwork();
void StopNetwork();
