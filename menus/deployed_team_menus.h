// The crew on foot that the player's craft has put down: the list of them with check boxes, and
// the orders for one of them or a ticked group.
#pragma once

struct Menu;
struct region;

// The crew members on foot in the region (crew positions 0-116).
int region_deployed_crew_count(const region* where);

// The deployed crew of the craft's region, ticked for an order.
Menu* menu_deployed_teams(Menu* menu, int choice);
// Orders for order_objects: go to, escort, defend, attack, search and destroy, SEAD, halt, return
// and evacuation.
Menu* menu_group_orders(Menu* menu, int choice);
