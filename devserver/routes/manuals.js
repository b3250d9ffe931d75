'use strict';

// Manuals and documents (/api/manuals).

const { linkListRoutes } = require('../lib/linkList');

module.exports = (ctx) =>
  linkListRoutes(ctx, {
    path: '/api/manuals',
    collection: 'manuals',
    urlKey: 'file_url',
    localFiles: true,
    texts: {
      notFound: 'Manual não encontrado.',
      deleted: 'Manual excluído com sucesso!',
      badUrl: 'Informe o endereço do arquivo (http:// ou https://).',
    },
  });
