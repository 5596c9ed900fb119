// Relations between races and castes.
#pragma once

void alliance_init();
