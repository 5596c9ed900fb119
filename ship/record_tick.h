// What the parts of the player-record tick share: the craft entries of the asset class and the
// officers who speak in it.
#pragma once

class GAMER_CLASS;

inline constexpr int tick_chief_engineer = 1;
inline constexpr int tick_combat_officer = 5;
inline constexpr int tick_medical_officer = 6;
inline constexpr int tick_research_engineer = 7;
inline constexpr int tick_tactical_officer = 8;

// Shuttle and vehicle entries of the record's asset class (at most 16 each; 0 without a class).
int tick_shuttle_entries(const GAMER_CLASS& record);
int tick_vehicle_entries(const GAMER_CLASS& record);
