// The gateway helper of the net tests, built into this program too.
#include "net/GatewayProcess.cpp"
