/*
 * Gives the trigger interface its virtual destructor, which does no work.
 */
#include "cfgtriggerinterface.h"

CfgTriggerInterface::~CfgTriggerInterface() = default;
