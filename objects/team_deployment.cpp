#include "objects/dynamic.h"

void dynamic::tactical_deploy_team(int /*dt_ms*/) {}
