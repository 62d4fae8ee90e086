// The net tests' gateway helper, built into this program too.
#include "net/GatewayProcess.cpp"
