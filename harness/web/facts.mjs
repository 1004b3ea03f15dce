// SPDX-FileCopyrightText: 2026 The cubeswarm developers
// SPDX-License-Identifier: MIT
// The tests' facts, from their one home, harness/facts.json, which the C++
// side reads as a header generated from it: each fact's value by its name.
import { readFileSync } from 'node:fs';

const stated = JSON.parse(readFileSync(new URL('../facts.json', import.meta.url), 'utf8'));
export const facts = Object.fromEntries(Object.entries(stated).map(([name, fact]) => [name, fact.value]));
