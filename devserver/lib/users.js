'use strict';

// How a stored user is found by what people type, and how it is shown.

const { cpfDigits } = require('./validate');

const ROLES = Object.freeze(['admin', 'gerente', 'coordenador', 'master', 'colaborador', 'desconhecido']);

// The e-mail address (any case) or the CPF (digits, or with dots and dash).
function findByCredential(store, credential) {
  if (typeof credential !== 'string' || credential.trim() === '') return null;
  const text = credential.trim();
  if (text.includes('@')) {
    const email = text.toLowerCase();
    return store.list('users').find((u) => u.email.toLowerCase() === email) ?? null;
  }
  const cpf = cpfDigits(text);
  if (!cpf || cpf.length !== 11) return null;
  return store.list('users').find((u) => u.cpf === cpf) ?? null;
}

// The user as the client's profile record reads it; never the password hash.
function profileOf(store, user) {
  const funcao = user.funcao_id ? store.findById('funcoes', user.funcao_id) : null;
  const departamento = funcao ? store.findById('departamentos', funcao.departamento_id) : null;
  return {
    id: user.id,
    nome: user.nome,
    data_nascimento: user.data_nascimento,
    cpf: user.cpf,
    email: user.email,
    cargo: user.cargo,
    foto_perfil_url: user.foto_perfil_url ?? null,
    funcao_nome: funcao ? funcao.nome : null,
    departamento_nome: departamento ? departamento.nome : null,
    is_active: user.is_active,
  };
}

module.exports = { ROLES, findByCredential, profileOf };
