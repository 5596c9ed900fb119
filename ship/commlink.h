// The comm link: crew reports spoken and written.
#pragma once

void commlink_init();
