'use strict';

// In-memory data of one server instance: named collections of records with
// integer ids, loaded from the seed file. Nothing is written back to disk.

const fs = require('node:fs');

class Store {
  constructor(collections) {
    this.collections = collections;
    this.nextIds = {};
    for (const [name, records] of Object.entries(collections)) {
      if (!Array.isArray(records)) throw new Error(`seed: "${name}" must be a list`);
      this.nextIds[name] = records.reduce((max, r) => Math.max(max, r.id), 0) + 1;
    }
    // Password-reset requests, keyed by the SHA-256 of the token sent by mail.
    this.resetTokens = new Map();
  }

  static fromSeedFile(seedPath) {
    // Parsed anew for every instance, so each one starts from its own copy.
    return new Store(JSON.parse(fs.readFileSync(seedPath, 'utf8')));
  }

  // A collection that a route area keeps in a seed file of its own, loaded
  // into this instance the first time an area asks for it (`load` gives the
  // records). Records may carry text ids; only integer ids count for insert.
  seeded(name, load) {
    if (!this.collections[name]) {
      const records = load();
      if (!Array.isArray(records)) throw new Error(`seed: "${name}" must be a list`);
      this.collections[name] = records;
      this.nextIds[name] = records.reduce((max, r) => (Number.isInteger(r.id) ? Math.max(max, r.id) : max), 0) + 1;
    }
    return this.list(name);
  }

  list(name) {
    const records = this.collections[name];
    if (!records) throw new Error(`unknown collection "${name}"`);
    return records;
  }

  findById(name, id) {
    return this.list(name).find((r) => r.id === id) ?? null;
  }

  insert(name, fields) {
    const id = this.nextIds[name]++;
    const record = Object.assign({ id }, fields, { id });
    this.list(name).push(record);
    return record;
  }

  remove(name, id) {
    const records = this.list(name);
    const index = records.findIndex((r) => r.id === id);
    if (index < 0) return false;
    records.splice(index, 1);
    return true;
  }
}

module.exports = { Store };
