#pragma once

// The tables of the world file and the fresh world a first start puts in them.

#include <string>

class TDatabase;

void CreateWorldSchema(TDatabase& database);
bool IsWorldSeeded(TDatabase& database);
// Accounts (the staff account "super" with this password), server texts, NPCs,
// classes and weapons; marks the world as seeded.
void SeedWorld(TDatabase& database, const std::string& staffPassword);
