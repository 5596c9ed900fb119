/*
 * Gives the comm link one start-up call, which only forwards to comm_messages_init.
 */
#include "ship/commlink.h"

#include "ship/comm_messages.h"

void commlink_init()
{
    comm_messages_init();
}
