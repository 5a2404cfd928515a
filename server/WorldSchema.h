#pragma once

// The tables of the world file and the fresh world a first start puts in them.

#include <string>

class Database;

void CreateWorldSchema(Database& database);
bool IsWorldSeeded(Database& database);
// Accounts (the staff account "super" with this password), server texts, NPCs,
// classes and weapons; marks the world as seeded.
void SeedWorld(Database& database, const std::string& staffPassword);
