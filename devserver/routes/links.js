'use strict';

// Useful links (/api/useful-links).

const { linkListRoutes } = require('../lib/linkList');

module.exports = (ctx) =>
  linkListRoutes(ctx, {
    path: '/api/useful-links',
    collection: 'useful_links',
    urlKey: 'url',
    texts: {
      notFound: 'Link não encontrado.',
      deleted: 'Link excluído com sucesso!',
      badUrl: 'Informe um endereço completo (http:// ou https://).',
    },
  });
