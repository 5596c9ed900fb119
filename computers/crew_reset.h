// The ship's repair staff put into a known state when play starts or resumes at a base.
#pragma once

class GAMER_CLASS;

// Arriving from flight: the base's repair crews come back fresh to their posts and, with the
// ship's own system engineers, stand off duty; intruders and prisoners are gone.
void reset_crew_after_flight(GAMER_CLASS& record);

// Resuming a game: the base's repair crews leave, and a unit they were replacing is lost.
void reset_crew_on_resume(GAMER_CLASS& record);
